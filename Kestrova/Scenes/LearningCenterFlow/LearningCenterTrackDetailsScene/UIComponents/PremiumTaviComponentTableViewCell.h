#pragma once
// A row for a premium user: the call-a-specialist card with the learning center's own line, whose call button
// dials the premium support number. Set up once, when the cell is made. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomCallSpecialistComponent/PremiumCallSpecialistView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Lists/TableView.h"

class PremiumTaviComponentTableViewCell final : public ui::TableViewCell, public PremiumCallSpecialistViewDelegate {
public:
    // The row has no reuse identifier of its own: a screen registers it under its layout name.
    static std::shared_ptr<PremiumTaviComponentTableViewCell> create(
        std::string reuseIdentifier = PREMIUM_TAVI_COMPONENT_CELL);

    std::shared_ptr<PremiumCallSpecialistView> callComponent;
    // The frame the card fills.
    std::shared_ptr<ui::View> premiumTaviComponentView;
    // The number last dialled; read afresh from the string table on every tap.
    std::optional<std::string> phoneNumber;

    void callButtonTapped() override;
    // Opens "tel://" and the number, unchanged; nothing when that is no link the system can open.
    void makeAPhoneCall(const std::string& phone);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "PremiumTaviComponentTableViewCell"; }

protected:
    explicit PremiumTaviComponentTableViewCell(std::string reuseIdentifier);
    friend class platform::Factory;

private:
    void setup();
};
