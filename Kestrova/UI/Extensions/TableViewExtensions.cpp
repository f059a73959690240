/*
 * Connects the user's pull to a callback. Nothing here ends the spinner when the action returns,
 * so the caller has to call stopAnimatingRefreshControl once its refresh is done.
 */
#include "Kestrova/UI/Extensions/TableViewExtensions.h"

#include "Platform/UI/Lists/RefreshControl.h"

void addRefreshControl(ui::TableView& tableView, std::function<void()> refreshControlAction) {
    auto control = ui::RefreshControl::create();
    // The handler owns the action and whatever it captures; an empty action is accepted and
    // ignored.
    control->addAction(ui::ControlEvent::valueChanged, [action = std::move(refreshControlAction)](ui::Control&) {
        if (action) action();
    });
    tableView.setRefreshControl(control);
}

void stopAnimatingRefreshControl(ui::TableView& tableView) {
    if (const auto& control = tableView.refreshControl()) control->endRefreshing();
}
