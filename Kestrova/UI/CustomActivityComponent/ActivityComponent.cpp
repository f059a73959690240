/*
 * Builds one feed entry in code and places its parts by hand with frames rather than constraints.
 * Setup creates a content view, which holds a white panel, which holds the icon and three labels.
 * Measuring and layout share the same insets and text width, so a change to one must be matched in
 * the other. Only the content view is owned here; the other parts are weak references kept alive
 * by the view tree.
 */
#include "Kestrova/UI/CustomActivityComponent/ActivityComponent.h"

#include <algorithm>

#include "Platform/UI/Text/Font.h"

namespace {
constexpr double panelInset = 8;
constexpr double inset = 16;
constexpr double iconSize = 24;
constexpr double iconToText = 12;
constexpr double lineGap = 4;
}  // namespace

ActivityComponent::ActivityComponent(const ui::Rect& frame) : ui::View(frame) {}

// The constructor adds no content, and layoutSubviews relies on viewSetup having run, so instances
// must come from here.
std::shared_ptr<ActivityComponent> ActivityComponent::create(const ui::Rect& frame) {
    auto component = std::make_shared<ActivityComponent>(frame);
    component->viewSetup();
    return component;
}

void ActivityComponent::loadNib() {
    componentView_ = ui::View::create();
    auto panel = ui::View::create();
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->layer().cornerRadius = 8;
    auto icon = ui::ImageView::create();
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    auto date = ui::Label::create();
    date->setFont(ui::Font::systemFont(12));
    auto title = ui::Label::create();
    title->setFont(ui::Font::systemFont(17, ui::Font::Weight::medium));
    title->setNumberOfLines(0);
    auto description = ui::Label::create();
    description->setFont(ui::Font::systemFont(15));
    description->setNumberOfLines(0);
    componentView_->addSubview(panel);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{icon, date, title, description}) panel->addSubview(view);
    innerComponentView_ = panel;
    typeIconImage_ = icon;
    dateLabel_ = date;
    titleLabel_ = title;
    descriptionLabel_ = description;
}

void ActivityComponent::viewSetup() {
    loadNib();
    componentView_->setFrame(bounds());
    addSubview(componentView_);
}

ui::Size ActivityComponent::sizeThatFits(ui::Size size) const {
    double textX = inset + iconSize + iconToText;
    // The text column is what the panel margins, icon column and right inset leave: at 320 points,
    // 320 - 16 - 52 - 16 = 236. layoutSubviews gets the same 236 from its 304-point panel.
    double width = std::max(0.0, size.width - 2 * panelInset - textX - inset);
    double text = 0;
    for (const auto& label : {dateLabel(), titleLabel(), descriptionLabel()}) {
        if (!label) continue;
        double height = label->sizeThatFits({width, 0}).height;
        if (height > 0) text += height + lineGap;
    }
    // Takes off the gap after the last line. Heights of 15, 20 and 18 sum to 65 with gaps, so 61
    // here and 109 in all; with no text the icon's 24 gives 72.
    double content = std::max(iconSize, text > 0 ? text - lineGap : 0.0);
    return {size.width, 2 * panelInset + 2 * inset + content};
}

void ActivityComponent::layoutSubviews() {
    ui::View::layoutSubviews();
    // The content keeps the component's size; the embedding rows size the component.
    componentView_->setFrame(bounds());
    auto panel = innerComponentView();
    if (!panel) return;
    panel->setFrame({panelInset, panelInset, std::max(0.0, bounds().width() - 2 * panelInset),
                     std::max(0.0, bounds().height() - 2 * panelInset)});
    double textX = inset + iconSize + iconToText;
    double width = std::max(0.0, panel->bounds().width() - textX - inset);
    double y = inset;
    if (auto icon = typeIconImage()) icon->setFrame({inset, inset, iconSize, iconSize});
    for (const auto& label : {dateLabel(), titleLabel(), descriptionLabel()}) {
        if (!label) continue;
        double height = label->sizeThatFits({width, 0}).height;
        label->setFrame({textX, y, width, height});
        y += height + lineGap;
    }
}
