#pragma once
// Which way the new-password screen was reached: a new password after a reset code, or a changed password from
// the profile screen. Other screens read it to tell the two apart (the labelled text input's analytics).

enum class PasswordScreenMode { forgotPassword, changePassword };
