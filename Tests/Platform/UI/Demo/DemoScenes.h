#pragma once
// A small set of screens built only for tests: a home screen in a navigation
// stack that opens a sign-in form, an alert, an action sheet and an animation.
// It exercises the UI layer the way the app's scenes will.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/RefreshControl.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace demo {

using Log = std::vector<std::string>;

// Logs its appearance calls as "<name>.<step>".
class LoggingScreen : public ui::ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void note(const std::string& step) { log_->push_back(name_ + "." + step); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

class FormScreen final : public LoggingScreen, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<FormScreen> create(std::shared_ptr<Log> log);
    FormScreen(std::shared_ptr<Log> log) : LoggingScreen("form", std::move(log)) {}

    void viewDidLoad() override;
    // The password "secret" signs in; anything else shows the error and moves the remember-me row under it.
    void submit();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<ui::TextField> userName, password;
    std::shared_ptr<ui::Label> errorLabel, rememberLabel;
    std::shared_ptr<ui::Button> signIn;
    std::shared_ptr<ui::LayoutConstraint> rememberBelowPassword, rememberBelowError;
    Log delegateCalls;
    int editingChanges = 0;
};

class HomeScreen final : public LoggingScreen {
public:
    static std::shared_ptr<HomeScreen> create(std::shared_ptr<Log> log);
    HomeScreen(std::shared_ptr<Log> log) : LoggingScreen("home", std::move(log)) {}
    void viewDidLoad() override;

    std::shared_ptr<ui::Label> status;
    std::shared_ptr<ui::View> badge;
    std::shared_ptr<FormScreen> lastForm;
};

// A list of 1,000 accounts: self-sizing rows (every hundredth one with a long
// note), one hidden row, a tap that shows the account in the title, and
// pull-to-refresh that takes `refreshSeconds` to come back.
class ListScreen final : public LoggingScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<ListScreen> create(std::shared_ptr<Log> log);
    ListScreen(std::shared_ptr<Log> log) : LoggingScreen("list", std::move(log)) {}
    void viewDidLoad() override;

    static constexpr int hiddenRow = 5;
    static std::string textOf(int row);

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1000; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table, const ui::IndexPath& path) override;
    double tableViewHeightForRowAt(ui::TableView& table, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& path) override;

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::RefreshControl> refresh;
    static constexpr double refreshSeconds = 1.0;
    int cellsMade = 0;
    int reloads = 0;
};

// The home screen in a navigation stack.
std::shared_ptr<ui::NavigationController> makeDemo(const std::shared_ptr<Log>& log);

}  // namespace demo
