#pragma once
// A back-end for the app's tests: every operation is recorded with its callbacks and the JSON form of the
// request records the workers send, and answers only when the test says so (or never, as a data-service call
// meeting an expired token does): `succeed` and `fail` answer the oldest unanswered call of an operation, then let
// what the answer starts run on the virtual run loop.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/MessagingInstance.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"
#include "Tests/Support/TestSupport.h"

class RecordingMessaging final : public MessagingInstance {
public:
    struct Call {
        std::string operation;
        nlohmann::json body;
        MessagingSuccessCompletion success;
        MessagingErrorCompletion error;
    };

    std::vector<Call> calls;

    std::vector<Call> callsOf(const std::string& operation) const {
        std::vector<Call> found;
        for (const auto& call : calls)
            if (call.operation == operation) found.push_back(call);
        return found;
    }
    // The operations still waiting for an answer, oldest first.
    std::vector<std::string> pending() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.operation);
        return names;
    }

    // Removes and answers the oldest unanswered call of the operation (a test failure when there is none).
    Call take(const std::string& operation) {
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->operation != operation) continue;
            auto call = *it;
            calls.erase(it);
            return call;
        }
        ADD_FAILURE() << "no call of " << operation;
        return {operation, {}, [](std::optional<MessagingReply>) {}, [](std::optional<platform::Error>) {}};
    }
    void succeed(const std::string& operation, std::optional<nlohmann::json> reply = std::nullopt) {
        take(operation).success(reply ? std::optional<MessagingReply>(MessagingReply(*reply)) : std::nullopt);
        testsupport::runLoop().runUntilIdle();
    }
    void fail(const std::string& operation, const platform::Error& error) {
        take(operation).error(error);
        testsupport::runLoop().runUntilIdle();
    }

    void updateUserPost(const UpdateUserRequestModel& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        nlohmann::json body = nlohmann::json::object();
        auto put = [&body](const char* key, const std::optional<std::string>& value) {
            if (value) body[key] = *value;
        };
        put("zipCode", request.zipCode);
        put("state", request.state);
        put("phoneNumber", request.phoneNumber);
        put("action", request.action);
        put("providerCode", request.providerCode);
        put("serviceTypeId", request.serviceTypeId);
        record("updateUserPost", std::move(body), std::move(successCompletion), std::move(errorCompletion));
    }
    void detachEmailAccountPost(const DetachEmailAccountRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("detachEmailAccountPost", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void scanStatusScanidPost(const AccountDiscoveryRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("scanStatusScanidPost", nlohmann::json(body), std::move(successCompletion), std::move(errorCompletion));
    }
    void userAccountsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("userAccountsGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void lastLoginPost(const LastLoginDateRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("lastLoginPost", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel& emailBody, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("ingestEmailScanPost", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void emailAccountsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("emailAccountsGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void termsAndConditionsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("termsAndConditionsGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void topicsAndBestPracticesGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("topicsAndBestPracticesGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void tracksGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("tracksGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void favoriteAccountsPost(const FavoriteAccountChangeRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("favoriteAccountsPost", nlohmann::json(body), std::move(successCompletion), std::move(errorCompletion));
    }
    void checkUsernameAvailability(const CheckUsernameAvailabilityRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("checkUsernameAvailability", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void checkEmailAvailabilty(const CheckEmailAvailabilityRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("checkEmailAvailabilty", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void signUp(const SignUpRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("signUp", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void enrollPhone(const EnrollPhoneRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("enrollPhone", {{"userName", request.userName}, {"phoneNumber", request.phoneNumber}}, std::move(successCompletion), std::move(errorCompletion));
    }
    void verifyOtp(const VerifyOtpRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("verifyOtp", {{"userName", request.userName}, {"transactionToken", request.transactionToken}, {"code", request.code}, {"phoneNumber", request.phoneNumber}, {"zipCode", request.zipCode}, {"state", request.state}}, std::move(successCompletion), std::move(errorCompletion));
    }
    void login(const LoginRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("login", request.requestBody().value_or(nlohmann::json::object()), std::move(successCompletion), std::move(errorCompletion));
    }
    void confirmOldPassword(const ConfirmOldPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("confirmOldPassword", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void updatePassword(const UpdatePasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("updatePassword", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void forgotUserName(const ForgotUsernameRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("forgotUserName", {{"phoneNumber", request.phoneNumber}}, std::move(successCompletion), std::move(errorCompletion));
    }
    void retrieveUserName(const RetrieveUserNameRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("retrieveUserName", {{"phoneNumber", request.phoneNumber}, {"otpCode", request.otpCode}}, std::move(successCompletion), std::move(errorCompletion));
    }
    void forgotPassword(const ForgotPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("forgotPassword", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("resetPassword", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void renewAccessToken(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("renewAccessToken", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void updateUserMetadata(const UpdateUserMetadataRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("updateUserMetadata", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void changePhoneNumber(const ChangePhoneNumberRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("changePhoneNumber", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void deleteUser(const DeleteUserRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("deleteUser", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("deleteUserByPhoneNumber", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("updateAccountsStatusPost", nlohmann::json(body), std::move(successCompletion), std::move(errorCompletion));
    }
    void appVersionGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("appVersionGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }
    void userInfoGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override {
        record("userInfoGet", {}, std::move(successCompletion), std::move(errorCompletion));
    }

private:
    void record(const std::string& operation, nlohmann::json body, MessagingSuccessCompletion success,
                MessagingErrorCompletion error) {
        calls.push_back({operation, std::move(body), std::move(success), std::move(error)});
    }
};
