/*
 * Shows an account's privacy policy in a web view under a fixed heading. The constructor starts
 * with the account manager's selected account, and the opener may replace it before the view
 * loads. In viewDidLoad the bar takes its title from that account, then getPolicyUrl finds the
 * first address in its domain items and policyAddress checks and rebuilds it. The web view is
 * limited to the result before it loads it. Without an acceptable address the header and bar still
 * appear over an empty web view.
 */
#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyViewController.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
constexpr double policySideInset = 20;
constexpr double headingTop = 18;
constexpr double lineGap = 6;
constexpr double headerBottomGap = 16;

// Letters, digits and inner hyphens, at most 63 of them.
bool isHostLabel(std::string_view label) {
    // The empty check comes first because front() and back() need at least one character.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    // Taking each character as unsigned char matters: isalnum is undefined for negative values,
    // which bytes above 127 may have as plain char.
    return std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// A dotted host name of at least two labels whose last is not all digits (so no IPv4 address passes).
bool isBareHostName(const std::string& host) {
    // 253 characters is the longest a DNS name can be in dotted form.
    if (host.empty() || host.size() > 253) return false;
    std::vector<std::string_view> labels;
    std::string_view rest(host);
    for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
        labels.push_back(rest.substr(0, dot));
    labels.push_back(rest);
    // "localhost" fails here with its single label.
    if (labels.size() < 2 || !std::all_of(labels.begin(), labels.end(), isHostLabel)) return false;
    const auto& top = labels.back();
    return !std::all_of(top.begin(), top.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The authority of an address text that starts with a scheme and "//": up to the path, query or fragment.
std::string_view authorityOf(std::string_view text) {
    // Returns an empty view when there is no "//", so the caller then finds no user name in it.
    auto start = text.find("//");
    if (start == std::string_view::npos) return {};
    auto authority = text.substr(start + 2);
    return authority.substr(0, authority.find_first_of("/?#"));
}

std::string policyTitle(const std::shared_ptr<AccountModel>& account) {
    // A missing account or a missing friendly name gives an empty bar title.
    return account && account->friendlyName ? *account->friendlyName : std::string();
}
}  // namespace

std::optional<platform::URL> policyAddress(const std::string& text) {
    auto parsed = platform::URLComponents::fromString(text);
    // URL schemes ignore case, so "HTTPS" is accepted as well.
    if (!parsed || !parsed->scheme() || platform::text::lowercased(*parsed->scheme()) != "https") return std::nullopt;
    // A user name in the address would show one site while opening another.
    if (authorityOf(text).find('@') != std::string_view::npos) return std::nullopt;
    // An address without a port passes, as does an explicit 443; 8443 is refused.
    if (parsed->port() && *parsed->port() != 443) return std::nullopt;
    auto host = parsed->host();
    if (!host || !isBareHostName(*host)) return std::nullopt;
    platform::URLComponents address;
    address.setScheme("https");
    address.setHost(platform::text::lowercased(*host));
    // An empty path becomes "/", so an address with and without the closing slash comes out the
    // same.
    address.setPath(parsed->path().empty() ? "/" : parsed->path());
    address.setQueryItems(parsed->queryItems());
    address.setFragment(parsed->fragment());
    return address.url();
}

std::shared_ptr<AccountsPrivacyPolicyViewController> AccountsPrivacyPolicyViewController::getInstance() {
    return ui::Storyboard::named(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME)
        ->instantiate<AccountsPrivacyPolicyViewController>(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID);
}

std::shared_ptr<AccountsPrivacyPolicyViewController> AccountsPrivacyPolicyViewController::create() {
    return platform::Factory::make<AccountsPrivacyPolicyViewController>();
}

// The selection is read once, at construction; a later change of selection in the manager does not
// switch this page to another account.
AccountsPrivacyPolicyViewController::AccountsPrivacyPolicyViewController()
    : selectedAccountDetails(AccountManager::sharedInstance().selectedAccount()) {}

void AccountsPrivacyPolicyViewController::setup() {
    screen::wire<AccountsPrivacyPolicyInteractor, AccountsPrivacyPolicyPresenter, AccountsPrivacyPolicyRouter>(*this);
}

// Only stores the account and refreshes nothing. The title and the policy address are worked out
// in viewDidLoad, so a call after that changes neither.
void AccountsPrivacyPolicyViewController::setSelectedAccountDetails(std::shared_ptr<AccountModel> account) {
    selectedAccountDetails = std::move(account);
}

void AccountsPrivacyPolicyViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    headerView_ = ui::View::create();
    headerView_->setBackgroundColor(ui::Color::whiteColor());
    // A hairline between the heading and the page.
    headerView_->layer().shadowColor = palette::grayBorderColor();
    headerView_->layer().shadowOpacity = 0.35;
    headerView_->layer().shadowOffset = {0, 1};
    headerView_->layer().shadowRadius = 2;
    root->addSubview(headerView_);
    privacyPolicyLabel = ui::Label::create();
    privacyPolicyLabel->setAccessibilityIdentifier("AccountsPrivacyPolicyHeading");
    headerView_->addSubview(privacyPolicyLabel);
    effectiveDateLabel = ui::Label::create();
    // The date line may wrap, so its height is measured on each layout pass and pushes the web
    // view down.
    effectiveDateLabel->setNumberOfLines(0);
    effectiveDateLabel->setAccessibilityIdentifier("AccountsPrivacyPolicyEffectiveDate");
    headerView_->addSubview(effectiveDateLabel);
    privacyPolicyWebView = ui::WebView::create();
    privacyPolicyWebView->setAccessibilityIdentifier("AccountsPrivacyPolicyWebView");
    // The web view goes beneath the header, which must already be in the root, so the header's
    // shadow falls over the top of the web page instead of being covered by it.
    root->insertSubviewBelow(privacyPolicyWebView, *headerView_);
}

void AccountsPrivacyPolicyViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavigationController();
    setupWebView();
    // The heading and the date line are the app's own texts, the same for each account; neither is
    // read from the account or the loaded page.
    setStyleAndText(*privacyPolicyLabel, ::Appearance::Style::corvaneSubhead,
                    platform::format(localizedString("QK_Privacy_Policy", "Privacy Policy"), {}), 0,
                    ui::Color::blackColor());
    setStyleAndText(*effectiveDateLabel, ::Appearance::Style::normal,
                    platform::format(localizedString("QK_Effective_Date", "Effective Date : January 13, 2013"), {}), 0,
                    ui::Color::blackColor());
}

void AccountsPrivacyPolicyViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The account page above it leaves a clear bar; this page sits below the app's blue one.
    if (auto stack = navigationController()) revertNavBarClearProps(*stack);
}

void AccountsPrivacyPolicyViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    // The page may run on under the bar: its content starts below it.
    const double top = view()->safeAreaInsets().top;
    // A page 390 wide leaves 390 - 2 * 20 = 350 for both labels.
    const double width = bounds.width() - 2 * policySideInset;
    const double headingHeight = privacyPolicyLabel->sizeThatFits({width, 0}).height;
    const double dateHeight = effectiveDateLabel->sizeThatFits({width, 0}).height;
    // Label positions are relative to the header view, so the top inset is added only to the
    // frames of the header and the web view.
    privacyPolicyLabel->setFrame({policySideInset, headingTop, width, headingHeight});
    effectiveDateLabel->setFrame({policySideInset, headingTop + headingHeight + lineGap, width, dateHeight});
    const double headerHeight = headingTop + headingHeight + lineGap + dateHeight + headerBottomGap;
    headerView_->setFrame({0, top, bounds.width(), headerHeight});
    privacyPolicyWebView->setFrame(
        {0, top + headerHeight, bounds.width(), std::max(0.0, bounds.height() - top - headerHeight)});
}

void AccountsPrivacyPolicyViewController::setupNavigationController() {
    auto stack = navigationController();
    // Shows the bar without animation, in case the page before had hidden it.
    if (stack) stack->setNavigationBarHidden(false, false);
    navigationItem().setTitle(policyTitle(selectedAccountDetails));
    auto done = ui::BarButtonItem::create(
        localizedString("QK_Done"), platform::bindWeak(this, &AccountsPrivacyPolicyViewController::backButtonTapped));
    done->style = ui::BarButtonItem::Style::plain;
    done->setTintColor(ui::Color::whiteColor());
    done->accessibilityIdentifier = "AccountsPrivacyPolicyDoneButton";
    // Done takes the left place, where a back button would sit, and likewise returns to the
    // previous page.
    navigationItem().setLeftBarButtonItem(done);
    auto reload = ui::BarButtonItem::createWithImage(
        ui::Image::named("reloadIcon"),
        platform::bindWeak(this, &AccountsPrivacyPolicyViewController::reloadButtonTapped));
    reload->style = ui::BarButtonItem::Style::plain;
    reload->setTintColor(ui::Color::whiteColor());
    reload->accessibilityIdentifier = "AccountsPrivacyPolicyReloadButton";
    navigationItem().setRightBarButtonItem(reload);
    // The title and buttons belong to this page's own navigation item and are set either way; the
    // colours belong to the stack's bar and need a stack.
    if (stack) {
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
    }
}

void AccountsPrivacyPolicyViewController::setupWebView() {
    // shared_from_this needs a shared_ptr that already owns the page, so this cannot run from the
    // constructor. The cast brings the result back to this class, which is also the web view's
    // delegate.
    auto self = std::static_pointer_cast<AccountsPrivacyPolicyViewController>(shared_from_this());
    privacyPolicyWebView->delegate = self;
    privacyPolicyWebView->setBounces(false);
    // A web view that is not opaque lets the grey set below show where the page paints nothing.
    privacyPolicyWebView->setOpaque(false);
    privacyPolicyWebView->setBackgroundColor(webViewBackground());
    auto url = getPolicyUrl();
    if (!url) return;
    // The policy page and nothing else: its links and redirects elsewhere are refused.
    privacyPolicyWebView->limitToPage(*url);
    // The request comes after the limit, so even the first load runs under it.
    privacyPolicyWebView->loadRequest(platform::URLRequest(*url));
}

std::optional<platform::URL> AccountsPrivacyPolicyViewController::getPolicyUrl() const {
    // No account or no domain data means no address, and setupWebView then loads nothing.
    if (!selectedAccountDetails || !selectedAccountDetails->domainItems()) return std::nullopt;
    for (const auto& item : *selectedAccountDetails->domainItems()) {
        // An item whose records name no address is passed over and the next one is tried. If the
        // second item names an http address, the result is nothing, even when a third names an
        // https one.
        auto named = std::find_if(item.domains.begin(), item.domains.end(),
                                  [](const auto& entry) { return entry.second.domainURL.has_value(); });
        // The first record that names an address decides, whether or not the page may open it.
        if (named != item.domains.end()) return policyAddress(*named->second.domainURL);
    }
    return std::nullopt;
}

void AccountsPrivacyPolicyViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Reloads through the web view alone; the policy address is not worked out again from the account.
void AccountsPrivacyPolicyViewController::reloadButtonTapped() { privacyPolicyWebView->reload(); }
