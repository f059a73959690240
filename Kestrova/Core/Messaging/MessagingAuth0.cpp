// The real client's update-user operation and its identity operations: each
// builds its body by hand under fixed keys, sends it to the identity service's
// base address plus its path, takes only status 200 as success (where its
// reply has the value it needs) and never repeats.

#include <algorithm>
#include <utility>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/CrashReporterTransactions.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Console.h"

namespace {

// A JSON object whose members are all texts.
bool isObjectOfTexts(const std::optional<nlohmann::json>& reply) {
    if (!reply || !reply->is_object()) return false;
    for (const auto& [key, value] : reply->items()) {
        if (!value.is_string()) return false;
    }
    return true;
}

std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::vector<std::string>> textListMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> lines;
    for (const auto& line : *found) {
        if (!line.is_string()) return std::nullopt;
        lines.push_back(line.get<std::string>());
    }
    return lines;
}

bool hasMembers(const std::optional<nlohmann::json>& reply, std::initializer_list<const char*> keys) {
    if (!reply || !reply->is_object()) return false;
    for (const char* key : keys) {
        if (!reply->contains(key)) return false;
    }
    return true;
}

nlohmann::json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

// A body that cannot be written as JSON text (a text that is not UTF-8) is refused before sending.
bool isWritable(const std::optional<nlohmann::json>& body) {
    if (!body) return true;
    try {
        (void)body->dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::string bearer(const std::string& token) { return "Bearer " + token; }

}  // namespace

void MessagingApigee::sendDirectCall(DirectCall call, MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion,
                                       std::optional<std::string> transactionIdentifier) {
    auto transactions = CrashReporterTransactions::shared();
    if (call.transactionName && !transactionIdentifier && transactions) {
        transactionIdentifier = transactions->beginTransaction(*call.transactionName);
    }
    if (!isWritable(call.body)) {
        auto fatal = createFatalError();
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, fatal);
        callErrorCompletionOnMainThread(std::move(fatal), std::move(errorCompletion));
        return;
    }
    if (!messagingRest) return;
    if (!call.address && auth0BaseUrl.empty()) {
        auto notSetUp = createNotSetUpError(BuildConfiguration::missingServiceSettings("auth0BaseUrl"));
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, notSetUp);
        callErrorCompletionOnMainThread(std::move(notSetUp), std::move(errorCompletion));
        return;
    }
    auto address = call.address ? *call.address : auth0BaseUrl + call.path;
    auto onStatus200 = std::move(call.onStatus200);
    auto onOtherStatus = std::move(call.onOtherStatus);
    auto beforeReply = std::move(call.beforeReply);
    auto onReply = [transactions, transactionIdentifier, beforeReply, onStatus200, onOtherStatus,
                    successCompletion, errorCompletion](int status, std::optional<JSONText> replyText) {
        // Identity replies are small and every one is read member by member.
        std::optional<nlohmann::json> reply;
        if (replyText) reply = replyText->json();
        if (beforeReply) beforeReply();
        if (transactionIdentifier && transactions) transactions->endTransaction(*transactionIdentifier, status);
        if (status == 200) {
            auto reading = onStatus200 ? onStatus200(reply) : DirectReading{};
            if (reading.unusable) {
                callErrorCompletionOnMainThread(createFatalError(), errorCompletion);
            } else {
                callSuccessCompletionOnMainThread(std::move(reading.value), successCompletion);
            }
            return;
        }
        if (onOtherStatus && onOtherStatus(status, reply, successCompletion)) return;
        handleNon200StatusCode(status, reply, errorCompletion);
    };
    auto onFailure = [transactions, transactionIdentifier, errorCompletion](const platform::Error& error) {
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, error);
        callErrorCompletionOnMainThread(createDefaultError(error), errorCompletion);
    };
    messagingRest->send(address, call.headers, call.params, call.body, call.method, std::move(onReply),
                        std::move(onFailure), call.functionName);
}

void MessagingApigee::updateUserPost(const UpdateUserRequestModel& request,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    if (!request.phoneNumber || !request.state || !request.zipCode) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        return;
    }
    // The one data-service operation outside the pipeline: no wrapper, no
    // expired-token prompt, no repeat; the service's own address form.
    DirectCall call;
    call.address = dataServiceAddress("UpdateUser");
    call.body = nlohmann::json{{"state", *request.state}, {"zipCode", *request.zipCode},
                               {"phoneNumber", *request.phoneNumber}};
    call.functionName = "updateUserPost(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>&) -> DirectReading {
        return {MessagingReply::record(UpdateUserResponseModel{})};
    };
    // A 400 is the service's refusal with its own text, handed on as a result.
    call.onOtherStatus = [](int status, const std::optional<nlohmann::json>& reply,
                            const MessagingSuccessCompletion& success) {
        if (status != 400) return false;
        UpdateUserResponseModel result;
        if (isObjectOfTexts(reply)) result.error = textMember(*reply, "error");
        callSuccessCompletionOnMainThread(MessagingReply::record(std::move(result)), success);
        return true;
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::checkUsernameAvailability(const CheckUsernameAvailabilityRequest& request,
                                                MessagingSuccessCompletion successCompletion,
                                                MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/usernamecheck";
    call.body = nlohmann::json{{"username", request.userName}};
    call.functionName = "checkUsernameAvailability(request:successCompletion:errorCompletion:)";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::checkEmailAvailabilty(const CheckEmailAvailabilityRequest& request,
                                            MessagingSuccessCompletion successCompletion,
                                            MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/emailcheck";
    call.body = nlohmann::json{{"email", request.email}};
    call.functionName = "checkEmailAvailabilty(request:successCompletion:errorCompletion:)";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::signUp(const SignUpRequest& request, MessagingSuccessCompletion successCompletion,
                             MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/signup";
    call.body = nlohmann::json{{"email", request.email},
                               {"username", request.userName},
                               {"password", request.password},
                               {"user_metadata", {{"firstname", request.firstName}, {"lastname", request.lastName}}}};
    call.functionName = "signUp(request:successCompletion:errorCompletion:)";
    call.transactionName = "Sign Up";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::enrollPhone(const EnrollPhoneRequest& request, MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/enrollphone";
    call.body = nlohmann::json{{"username", request.userName}, {"phone_number", request.phoneNumber}};
    call.functionName = "enrollPhone(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        EnrollPhoneResponse response;
        if (isObjectOfTexts(reply)) response.transactionToken = textMember(*reply, "transaction_token").value_or("");
        if (response.transactionToken.empty()) {
            return unusableReply();
        }
        return {MessagingReply::record(std::move(response))};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::verifyOtp(const VerifyOtpRequest& request, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/verifyotp";
    call.headers = MessagingRest::Headers{{"Authorization", bearer(request.transactionToken)}};
    call.body = nlohmann::json{
        {"username", request.userName}, {"code", request.code}, {"zip", request.zipCode}, {"state", request.state}};
    call.functionName = "verifyOtp(request:successCompletion:errorCompletion:)";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::login(const LoginRequest& request, MessagingSuccessCompletion successCompletion,
                            MessagingErrorCompletion errorCompletion) {
    auto transactions = CrashReporterTransactions::shared();
    std::optional<std::string> transaction;
    if (transactions) transaction = transactions->beginTransaction("Log In");
    auto body = request.requestBody();
    if (!body) {
        // Refused before sending: the transaction is closed here so none stays open.
        auto fatal = createFatalError();
        if (transaction) transactions->failTransaction(*transaction, fatal);
        callErrorCompletionOnMainThread(std::move(fatal), std::move(errorCompletion));
        return;
    }
    DirectCall call;
    call.path = endpointSuffix(request.grantType);
    call.body = std::move(body);
    call.functionName = "login(request:successCompletion:errorCompletion:)";
    call.transactionName = "Log In";
    call.beforeReply = [] { platform::consoleLine("🤴🏻successCompletion"); };
    call.onStatus200 = [username = request.username](const std::optional<nlohmann::json>& reply) -> DirectReading {
        auto accessToken = reply && reply->is_object() ? textMember(*reply, "access_token") : std::nullopt;
        if (!accessToken) {
            return unusableReply();
        }
        UserKeychainStorageWorker::storeAccessToken(*accessToken);
        auto refreshToken = textMember(*reply, "refresh_token");
        if (refreshToken && username) UserKeychainStorageWorker::storeRefreshToken(*refreshToken, *username);
        return {std::nullopt};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion), transaction);
}

void MessagingApigee::renewAccessToken(MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) {
    auto refreshToken = UserKeychainStorageWorker::getRefreshToken();
    if (!refreshToken) {
        callErrorCompletionOnMainThread(createNSError("QK_Messaging_No_Refresh", "Missing Refresh Token",
                                                      MessagingError::expiredToken, std::nullopt),
                                        std::move(errorCompletion));
        return;
    }
    DirectCall call;
    call.path = "/renew";
    call.body = nlohmann::json{{"refresh_token", *refreshToken}};
    call.functionName = "renewAccessToken(successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        auto accessToken = reply && reply->is_object() ? textMember(*reply, "access_token") : std::nullopt;
        if (!accessToken) {
            return unusableReply();
        }
        UserKeychainStorageWorker::storeAccessToken(*accessToken);
        return {std::nullopt};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::confirmOldPassword(const ConfirmOldPasswordRequest& request,
                                         MessagingSuccessCompletion successCompletion,
                                         MessagingErrorCompletion errorCompletion) {
    if (!request.username || !request.password) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        return;
    }
    DirectCall call;
    call.path = "/confirmoldpassword";
    call.body = nlohmann::json{{"username", *request.username}, {"password", *request.password}};
    call.functionName = "confirmOldPassword(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        auto accessToken = isObjectOfTexts(reply) ? textMember(*reply, "access_token") : std::nullopt;
        if (!accessToken) {
            return unusableReply();
        }
        UserKeychainStorageWorker::storeAccessToken(*accessToken);
        return {MessagingReply::record(ConfirmOldPasswordResponse{accessToken})};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::updatePassword(const UpdatePasswordRequest& request,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/changepassword";
    call.method = MessagingRestHttpMethod::patch;
    call.headers = MessagingRest::Headers{{"Authorization", bearer(request.accessToken)}};
    call.body = nlohmann::json{{"password", textOrNull(request.password)}};
    call.functionName = "updatePassword(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        if (!hasMembers(reply, {"code", "description"})) {
            return unusableReply();
        }
        UpdatePasswordResponse response{textMember(*reply, "code"), textMember(*reply, "description")};
        return {MessagingReply::record(std::move(response))};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::forgotUserName(const ForgotUsernameRequest& request,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/forgotusername";
    call.body = nlohmann::json{{"phone_number", request.phoneNumber}};
    call.functionName = "forgotUserName(request:successCompletion:errorCompletion:)";
    // "No account uses this number" is an answer the screens show, not a failure.
    call.onOtherStatus = [](int, const std::optional<nlohmann::json>& reply,
                            const MessagingSuccessCompletion& success) {
        if (!hasMembers(reply, {"code", "description"})) return false;
        auto lines = textListMember(*reply, "description");
        if (!lines) return false;
        auto noAccount = localizedString("QK_No_Account_Error");
        auto match = std::find(lines->begin(), lines->end(), noAccount);
        if (match == lines->end()) return false;
        ForgotUsernameResponse response{textMember(*reply, "code"), *match};
        callSuccessCompletionOnMainThread(MessagingReply::record(std::move(response)), success);
        return true;
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::retrieveUserName(const RetrieveUserNameRequest& request,
                                       MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/retrieveusername";
    call.body = nlohmann::json{{"phone_number", request.phoneNumber}, {"code", request.otpCode}};
    call.functionName = "retrieveUserName(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        if (!hasMembers(reply, {"code", "description"})) {
            return unusableReply();
        }
        RetrieveUserNameResponse response{textMember(*reply, "code"), textListMember(*reply, "description")};
        return {MessagingReply::record(std::move(response))};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::forgotPassword(const ForgotPasswordRequest& request,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/forgotpassword";
    call.body = nlohmann::json{{"username", request.userName}};
    call.functionName = "forgotPassword(request:successCompletion:errorCompletion:)";
    call.transactionName = "Forgot Password";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        return {reply ? std::optional<MessagingReply>(*reply) : std::nullopt};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                                    MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/resetpassword";
    call.method = MessagingRestHttpMethod::patch;
    call.body = nlohmann::json{{"username", request.userName}, {"code", request.otpCode}, {"password", request.password}};
    call.functionName = "resetPassword(request:successCompletion:errorCompletion:)";
    call.transactionName = "Reset Password";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::updateUserMetadata(const UpdateUserMetadataRequest& request,
                                         MessagingSuccessCompletion successCompletion,
                                         MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/updatefnln";
    call.method = MessagingRestHttpMethod::patch;
    call.headers = MessagingRest::Headers{{"Authorization", bearer(request.accessToken)}};
    call.body = nlohmann::json{{"firstname", textOrNull(request.firstName)}, {"lastname", textOrNull(request.lastName)}};
    call.functionName = "updateUserMetadata(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        UpdateUserMetadataResponse response;
        if (reply && reply->is_object()) response.code = textMember(*reply, "code");
        return {MessagingReply::record(std::move(response))};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::changePhoneNumber(const ChangePhoneNumberRequest& request,
                                        MessagingSuccessCompletion successCompletion,
                                        MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/updatephone";
    call.method = MessagingRestHttpMethod::patch;
    call.body = nlohmann::json{{"phone_number", request.phoneNumber}};
    call.functionName = "changePhoneNumber(request:successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        std::string token;
        if (isObjectOfTexts(reply)) token = textMember(*reply, "transaction_token").value_or("");
        if (token.empty()) {
            return unusableReply();
        }
        return {MessagingReply::record(ChangePhoneNumberResponse{std::move(token)})};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::deleteUser(const DeleteUserRequest& request, MessagingSuccessCompletion successCompletion,
                                 MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/deleteuser";
    call.method = MessagingRestHttpMethod::get;
    call.params = MessagingRest::Params{{"username", request.userName}};
    call.functionName = "deleteUser(request:successCompletion:errorCompletion:)";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest& request,
                                              MessagingSuccessCompletion successCompletion,
                                              MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/deleteuser-by-phone";
    call.body = nlohmann::json{{"phone_number", request.phoneNumber}};
    call.functionName = "deleteUserByPhoneNumber(request:successCompletion:errorCompletion:)";
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}

void MessagingApigee::userInfoGet(MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) {
    DirectCall call;
    call.path = "/userinfo";
    call.method = MessagingRestHttpMethod::get;
    call.functionName = "userInfoGet(successCompletion:errorCompletion:)";
    call.onStatus200 = [](const std::optional<nlohmann::json>& reply) -> DirectReading {
        const nlohmann::json* profile = nullptr;
        if (reply && reply->is_object()) {
            auto description = reply->find("description");
            if (description != reply->end() && description->is_array() && !description->empty() &&
                std::all_of(description->begin(), description->end(),
                            [](const nlohmann::json& element) { return element.is_object(); })) {
                auto userinfo = description->front().find("userinfo");
                if (userinfo != description->front().end() && userinfo->is_object()) profile = &*userinfo;
            }
        }
        if (!profile) {
            return unusableReply();
        }
        return {MessagingReply(*profile)};
    };
    sendDirectCall(std::move(call), std::move(successCompletion), std::move(errorCompletion));
}
