#pragma once
// Shows the mail provider's own sign-in page (Yahoo or AOL) for a mailbox the app cannot sign in to itself.
// The user works with the page and taps Done: during sign-up the scan of the user's own mailbox starts, and
// otherwise the mailbox being added joins the list in scanning and the connected mailboxes screen comes back
// to start its scan. The app reads nothing from the page and keeps nothing typed into it; the mailbox scanned
// is the one the session already holds. On the mock back-end no page loads: the mock's sign-in card stands for
// it, Allow as Done and Cancel as back. No analytics. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebInteractor.h"
#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebRouter.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/WebView.h"

class EmailLoginWebViewController : public ui::ViewController,
                                    public EmailLoginWebDisplayLogic,
                                    public ui::WebViewDelegate {
public:
    static std::shared_ptr<EmailLoginWebViewController> getInstance();
    static std::shared_ptr<EmailLoginWebViewController> create();

    std::shared_ptr<EmailLoginWebBusinessLogic> interactor;
    std::shared_ptr<EmailLoginWebRouter> router;
    std::shared_ptr<ui::WebView> webV;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void determineProviderAndLoadWebView(bool isSignUpFlow);
    void loadWebView(EmailProvider emailProvider);
    void doneButtonTapped();
    void backButtonTapped();

    std::string className() const override { return "EmailLoginWebViewController"; }

protected:
    EmailLoginWebViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void showMockLogin();

    // The provider whose page the mock's card stands for, until the card has been shown.
    std::optional<EmailProvider> mockLoginOwed_;
};
