/*
 * Checks that the scene table can be used as registered: each line names a distinct storyboard
 * place and builds a new screen on each request. The login screen is then examined more closely,
 * as its parts must be joined to each other and not merely exist. A second test covers the order
 * of registration, where a place already taken is left alone. Both rely on the fixture, which
 * registers the scenes before the test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/Core/ClassRegistry.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace {

using SceneRegistrationTest = scenetest::SceneTest;

TEST_F(SceneRegistrationTest, EveryTableLineBuildsItsScreenWithItsRolesJoined) {
    std::set<std::string> places;
    for (const auto& line : sceneTable()) {
        SCOPED_TRACE(line.storyboard + "/" + line.identifier);
        // A set's insert reports false for a key it already holds, so a repeated storyboard and
        // identifier pair fails here.
        EXPECT_TRUE(places.insert(line.storyboard + "/" + line.identifier).second) << "registered twice";
        auto first = ui::Storyboard::named(line.storyboard)->instantiateViewController(line.identifier);
        auto second = ui::Storyboard::named(line.storyboard)->instantiateViewController(line.identifier);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second) << "a fresh screen each time";
    }
    auto login = LoginViewController::getInstance();
    ASSERT_TRUE(login->interactor && login->router);
    EXPECT_EQ(login->router->viewController.lock(), login);
    EXPECT_TRUE(login->router->dataStore.lock()) << "the router reads the interactor's data store";
}

TEST_F(SceneRegistrationTest, AScreenRegisteredFirstKeepsItsPlaceAndLinkReceiversAreOffered) {
    ui::testing::resetStoryboards();
    auto standIn = ui::ViewController::create();
    ui::Storyboard::registerViewController(LOGIN_STORYBOARD_ID, LOGIN_VC_ID, [standIn] { return standIn; });
    registerScenes();
    EXPECT_EQ(ui::Storyboard::named(LOGIN_STORYBOARD_ID)->instantiateViewController(LOGIN_VC_ID), standIn);
    auto receivers = ui::ClassRegistry::shared().allClasses();
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), "LoginViewController"), receivers.end());
}

}  // namespace
