#pragma once
// The sign-in page of a mail provider as the built-in mock back-end plays it: a page over the screen that asked,
// with a card naming the provider and the mailbox that signs in, and Cancel and Allow. Where the mailbox is not
// known yet (a provider picked without an address) the card offers one in a field the person may edit, and Allow
// accepts only an address of that provider. It only asks: what an answer means is its caller's
// (MockProviderSignIn). Not for the real providers, whose pages open in the system browser.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"

class MockProviderSignInViewController final : public ui::ViewController {
public:
    struct Content {
        // The provider as the card names it ("Google", "Microsoft", "Yahoo Mail").
        std::string providerName;
        ui::Color providerColor = ui::Color::blackColor();
        std::string mailbox;
        bool mailboxEditable = false;
        // For an editable mailbox: why the typed address cannot sign in here, or nothing when it can.
        std::function<std::optional<std::string>(const std::string& address)> checkMailbox;
    };
    // The mailbox that signs in after Allow; nothing after Cancel. Called once, when the card has gone.
    using Answer = std::function<void(std::optional<std::string> mailbox)>;

    static std::shared_ptr<MockProviderSignInViewController> create(Content content, Answer answer);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    MockProviderSignInViewController(Content content, Answer answer);
    friend class platform::Factory;

private:
    void allowTapped();
    void cancelTapped();
    void mailboxChanged();
    void finish(const std::optional<std::string>& mailbox);
    std::string typedMailbox() const;

    Content content_;
    Answer answer_;
    bool answered_ = false;
    std::optional<ui::Color> coveredStatusBar_;
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::Label> provider_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> note_;
    std::shared_ptr<ui::Label> mailboxCaption_;
    std::shared_ptr<ui::Label> mailbox_;
    std::shared_ptr<ui::View> mailboxBox_;
    std::shared_ptr<ui::TextField> mailboxField_;
    std::shared_ptr<ui::Label> error_;
    std::shared_ptr<ui::Label> explanation_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> allow_;
};
