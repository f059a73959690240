#pragma once
// Every process-wide state holder of the app and of the platform it uses, put back as a fresh process has it:
// the session (replaced whole: its values, the scenes' flags, the toast position, the account store and the mailboxes
// in scanning), the shared workers and helpers, the idle timer, the held link, the update state, the mock back-end's
// footprint, the keyboard accessory bar and the appearance hooks, the
// storyboard and background-task registries, and the shared keychain, user defaults, object store, notification
// centre, analytics tracker, crash reporter and biometric device (back to the app's own). Tests call it first in
// SetUp, then put in their own keychain, defaults and so on, and call it again in TearDown. Main thread only.

namespace testing {
void resetProcessState();
}  // namespace testing
