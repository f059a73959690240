#pragma once
// Pull-to-refresh on a table (the activity feed). Main thread.

#include <functional>

#include "Platform/UI/Lists/TableView.h"

// A new refresh control, replacing any earlier one, whose value-changed event (the user's pull) runs the action.
void addRefreshControl(ui::TableView& tableView, std::function<void()> refreshControlAction);
// Ends the refreshing spinner when the table has a refresh control.
void stopAnimatingRefreshControl(ui::TableView& tableView);
