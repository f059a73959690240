#pragma once
// Tells the user that a connected mailbox came back without any discovered accounts: the mailbox-list load posts
// "ConnectionErrorDuringConnectedEmailScan" once per such mailbox, and the application delegate keeps one of these
// observing it for the life of the process, so the alert shows over whatever screen is on top. Main thread only.

#include "Platform/Foundation/NotificationCenter.h"

class ConnectedEmailsAlert final {
public:
    // Presents the alert, animated, on the top view controller; nothing when there is none. The notification's
    // object and user info are not read.
    void connectionError(const platform::Notification& notification);
};
