#pragma once
// Decides where a typed address leads, on the device alone: a well-formed Gmail, Outlook or Hotmail address
// becomes the mailbox being connected (KestrovaManager::connectedEmail()) and the allow-inbox-sync screen follows;
// a well-formed address of any other provider leads to the unsupported-provider screen and leaves the session as
// it was; anything else is an inline format error. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailScenePresenter.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"

class AdditionalEmailSceneBusinessLogic {
public:
    virtual ~AdditionalEmailSceneBusinessLogic() = default;
    virtual void validateEmail(const std::string& email) = 0;
};

class AdditionalEmailSceneDataStore {
public:
    virtual ~AdditionalEmailSceneDataStore() = default;
};

class AdditionalEmailSceneInteractor final : public AdditionalEmailSceneBusinessLogic,
                                             public AdditionalEmailSceneDataStore {
public:
    std::shared_ptr<AdditionalEmailScenePresentationLogic> presenter;
    // The provider of the last valid address.
    std::optional<EmailProvider> emailProvider;

    void validateEmail(const std::string& email) override;
};
