#pragma once
// The allow-inbox-sync screen as the scan-progress screen reaches it when a scan fails: the screen is marked, and
// on reappearing it clears the mark and offers to sync again. The scan-progress screen looks for it below itself
// on its navigation stack; a screen that is anything else is not the inbox-sync screen.

class ScanFailedStateReceiver {
public:
    virtual ~ScanFailedStateReceiver() = default;
    virtual bool isScanInFailedState() const = 0;
    virtual void setIsScanInFailedState(bool failed) = 0;
};
