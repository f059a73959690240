/*
 * Reads, sets and clears the desktop clipboard's text through Qt, doing nothing when there is no
 * clipboard.
 */
#include "Platform/UI/App/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

std::optional<std::string> Pasteboard::string() {
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return std::nullopt;
    QString text = clipboard->text();
    // A null string means no text; an empty but non-null one comes back as "".
    if (text.isNull()) return std::nullopt;
    return text.toStdString();
}

void Pasteboard::setString(const std::string& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void Pasteboard::clear() {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

}  // namespace ui
