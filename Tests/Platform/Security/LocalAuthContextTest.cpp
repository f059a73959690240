/*
 * Drives biometric authentication through a scripted device and checks what a context reports and
 * when its replies arrive. The fixture installs the device as the backend before each test and
 * takes it out afterwards; a test scripts an answer, starts an evaluation and moves the run loop
 * forward until the reply is due. Replies are gathered as outcomes that also record the thread, so
 * result, error and delivery are compared together. The last test uses no fixture and runs against
 * the backend in place without a script.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Tests/Support/TestSupport.h"

using platform::Error;
using platform::LABiometryType;
using platform::LocalAuthContext;
using platform::localAuthError;
using platform::testing::ScriptedLocalAuth;
using testsupport::runLoop;
namespace Code = platform::LAErrorCode;

namespace {

// One reply as the callback saw it. The thread is part of the comparison, so a right answer
// delivered off the main thread still fails.
struct Outcome {
    bool success = false;
    std::optional<Error> error;
    bool onMainThread = false;
    bool operator==(const Outcome&) const = default;
};

class LocalAuthContextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::setLocalAuthBackend(device); }
    // Takes the scripted device out, so that a test without this fixture does not meet it.
    void TearDown() override { platform::testing::setLocalAuthBackend(nullptr); }

    // Starts an evaluation on a fresh context and collects its replies.
    std::shared_ptr<std::vector<Outcome>> evaluate(const std::string& reason = "Unlock using Touch ID") {
        // Shared with the callback, which copies the pointer: the reply comes after this function
        // has returned, when a local vector would be gone.
        auto outcomes = std::make_shared<std::vector<Outcome>>();
        LocalAuthContext::create()->evaluatePolicy(reason, [outcomes](bool success, std::optional<Error> error) {
            outcomes->push_back({success, error, platform::DispatchQueue::isMainThread()});
        });
        EXPECT_TRUE(outcomes->empty()) << "the reply never comes during the call";
        return outcomes;
    }

    std::shared_ptr<ScriptedLocalAuth> device = std::make_shared<ScriptedLocalAuth>();
};

}  // namespace

TEST_F(LocalAuthContextTest, CapabilityReportsTypeAndWhyItCannotRun) {
    struct Case {
        LABiometryType type;
        // Empty means that the biometry can be used; otherwise it holds the error code the device
        // gives as the reason.
        std::optional<int> unavailable;
    };
    const Case cases[] = {
        {LABiometryType::touchID, std::nullopt},
        {LABiometryType::faceID, std::nullopt},
        {LABiometryType::touchID, Code::biometryNotEnrolled},
        {LABiometryType::none, Code::biometryNotAvailable},
    };
    for (const auto& entry : cases) {
        device->setBiometry(entry.type, entry.unavailable);
        auto context = LocalAuthContext::create();
        EXPECT_EQ(context->biometryType(), LABiometryType::none) << "the type is known only after asking";
        Error error;
        EXPECT_EQ(context->canEvaluatePolicy(&error), !entry.unavailable);
        EXPECT_EQ(context->biometryType(), entry.type);
        // The third case matters here: a device without enrolled biometrics still reports touchID
        // as its type, although it cannot evaluate.
        if (entry.unavailable) {
            EXPECT_EQ(error, localAuthError(*entry.unavailable));
            EXPECT_EQ(error.domain, platform::LAErrorDomain);
            EXPECT_FALSE(error.localizedDescription.empty());
        }
        EXPECT_EQ(context->canEvaluatePolicy(), !entry.unavailable) << "the error detail is optional";
    }
}

TEST_F(LocalAuthContextTest, ScriptedDeviceHasNoBiometricsUntilToldOtherwise) {
    Error error;
    EXPECT_FALSE(LocalAuthContext::create()->canEvaluatePolicy(&error));
    EXPECT_EQ(error.code, Code::biometryNotAvailable);
}

TEST_F(LocalAuthContextTest, EvaluationWithoutBiometricsRepliesWithTheReasonAndPromptsNothing) {
    for (const int code : {Code::biometryNotAvailable, Code::biometryNotEnrolled}) {
        device->setBiometry(LABiometryType::touchID, code);
        const auto outcomes = evaluate();
        runLoop().runUntilIdle();
        // Comparing with a vector of one element also catches a reply that arrives twice.
        EXPECT_EQ(*outcomes, (std::vector<Outcome>{{false, localAuthError(code), true}}));
    }
    // The device notes a reason when it prompts, so an empty list shows that the refusal came
    // without asking the user.
    EXPECT_TRUE(device->reasons().empty());
}

TEST_F(LocalAuthContextTest, AnswersArriveOnTheMainQueueAfterTheUserActs) {
    device->setBiometry(LABiometryType::touchID);
    // The second row is a refusal without an error: it must arrive as it is, with no error made up
    // for it.
    const Outcome answers[] = {
        {true, std::nullopt, true},
        {false, std::nullopt, true},
        {false, localAuthError(Code::userCancel), true},
        {false, localAuthError(Code::userFallback), true},
        {false, localAuthError(Code::authenticationFailed), true},
        {false, localAuthError(Code::systemCancel), true},
    };
    for (const auto& answer : answers) {
        // The answer is scripted before the evaluation starts and falls due 2.0 seconds into it.
        // Advancing 1.999 must bring nothing, and the remaining 0.001 must bring the reply.
        device->answerNext({answer.success, answer.error, 2.0});
        const auto outcomes = evaluate();
        runLoop().advance(1.999);
        EXPECT_TRUE(outcomes->empty());
        runLoop().advance(0.001);
        EXPECT_EQ(*outcomes, std::vector<Outcome>{answer});
    }
}

TEST_F(LocalAuthContextTest, EvaluationWaitsForTheUserAndPassesTheReasonUnchanged) {
    device->setBiometry(LABiometryType::faceID);
    const auto outcomes = evaluate("Unlock using Face ID");
    // With no answer scripted the evaluation stays open, however long the loop runs.
    runLoop().advance(60);
    EXPECT_TRUE(outcomes->empty());
    EXPECT_TRUE(device->isEvaluating());
    EXPECT_EQ(device->reasons(), std::vector<std::string>{"Unlock using Face ID"});

    // An evaluation is already waiting, so this answers it at once. The device is finished
    // immediately, but the reply is delivered only when the run loop turns.
    device->answerNext({true, std::nullopt});
    EXPECT_FALSE(device->isEvaluating());
    runLoop().runUntilIdle();
    EXPECT_EQ(*outcomes, (std::vector<Outcome>{{true, std::nullopt, true}}));
}

TEST_F(LocalAuthContextTest, ReplyStillArrivesWhenTheContextIsGone) {
    device->setBiometry(LABiometryType::touchID);
    device->answerNext({false, localAuthError(Code::userCancel), 1});
    const auto outcomes = evaluate();  // the context was a temporary
    runLoop().advance(1);
    // Has to stop the test on failure, since the next line takes the first element.
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_EQ(outcomes->front().error->code, Code::userCancel);
}

TEST(LocalAuthContext, WithoutAFingerprintReaderTheDeviceHasNoBiometry) {
    auto context = LocalAuthContext::create();
    Error error;
    // The order of the two calls matters: the type reads as none until canEvaluatePolicy has been
    // asked. The type is checked as well, because a reader without enrolled fingers cannot
    // evaluate but is still there.
    if (context->canEvaluatePolicy(&error) || context->biometryType() != LABiometryType::none)
        GTEST_SKIP() << "this machine has a fingerprint reader";
    EXPECT_EQ(error, localAuthError(Code::biometryNotAvailable));

    std::optional<Outcome> outcome;
    // Capturing the local by reference works because the loop runs until idle before the variable
    // goes out of scope.
    context->evaluatePolicy("Unlock using Touch ID", [&](bool success, std::optional<Error> answer) {
        outcome = Outcome{success, answer, platform::DispatchQueue::isMainThread()};
    });
    runLoop().runUntilIdle();
    EXPECT_EQ(outcome, (Outcome{false, localAuthError(Code::biometryNotAvailable), true}));
}
