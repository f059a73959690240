#include "Kestrova/UI/ProcessState.h"

#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/Session.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/Runtime/BackgroundTasks.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace testing {

void resetProcessState() {
    setMessagingInstance(nullptr);
    resetMessaging();
    MessagingMock::userAccountsFixture = MessagingMock::sampleFootprintFixture;
    // The session values, the scenes' flags, the toast position, the account store and the mailboxes in scanning
    // all live in the session: a fresh one leaves none of them behind.
    replaceSession();
    resetAppTimer();
    resetNotificationManager();
    resetAppUpdate();
    resetFavoriteAccountWorker();
    resetAccountModelUpdateWorker();
    resetGmailHelper();
    setProvidersPlayedByMock(std::nullopt);
    MockProviderSignIn::google()->performSignOut();
    MockProviderSignIn::microsoft()->performSignOut();
    setOutlookHelper(nullptr);
    ExpiredSessionHandler::setShared(nullptr);
    setCoreDataContainer(nullptr);
    // A launch installs the appearance hooks by toggling each one: a second launch on top of the first would
    // take them out again.
    resetInputAccessoryHosting();

    ui::testing::resetStoryboards();
    platform::testing::resetBackgroundTasks();
    platform::testing::resetGoogleSignIn();
    platform::testing::setLocalAuthBackend(nullptr);
    platform::testing::setSharedAnalyticsTracker(nullptr);
    platform::testing::setSharedCrashReporter(nullptr);
    platform::testing::setStandardKeychain(nullptr);
    platform::testing::setStandardUserDefaults(nullptr);
    platform::testing::setCurrentUserNotificationCenter(nullptr);
}

}  // namespace testing
