#include "Kestrova/UI/MainScreenResources.h"

#include <memory>
#include <mutex>
#include <vector>

#include "KestrovaViz/Extensions/FontExtensions.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"

namespace mainscreen {
namespace {
// Named images are decoded when first drawn and held only while in use (a few small ones besides): these are
// decoded here and stay so for the session.
std::vector<std::shared_ptr<ui::Image>>& keptImages() {
    static std::vector<std::shared_ptr<ui::Image>> images;
    return images;
}
}  // namespace

void prepareResources() {
    // Held for the process like the rest, unless a test has let go of it since.
    CoreDataHelper::sharedInstance().openAhead();
    static std::once_flag once;
    std::call_once(once, [] {
        platform::DispatchQueue::global(platform::DispatchQueue::QoS::utility).async([] {
            // The first face asked for registers the library's whole family from its files.
            viz::objektivMk2Font(viz::ObjektivMk2Type::regular, 12);
            std::vector<std::shared_ptr<ui::Image>> images;
            for (const char* name : {"dark-gradient-background", "settings", "profileImage", "0602-filter",
                                     "fullCircle", "homeTabActive", "homeTabInactive", "activityTabActive",
                                     "activityTabInactive", "activityTabActiveBadge", "activityTabInactiveBadge",
                                     "learnTabActive", "learnTabInactive", "premiumTabActive", "premiumTabInactive"}) {
                if (auto image = ui::Image::named(name)) {
                    ui::prepareImageToDraw(*image);
                    images.push_back(std::move(image));
                }
            }
            images.push_back(setBlueNavBarGradient());
            // Written once, by this task alone, and read by nobody: it only keeps the images alive.
            keptImages() = std::move(images);
            // The first date read or written opens the formatter's locale data; the log's stamp, written with
            // the first request of the session, names the zone, whose names are the largest part of it.
            iso8601Full().date("2019-01-02T03:04:05.000Z");
            getLogDateFormatter().string(platform::Date::now());
        });
    });
}

}  // namespace mainscreen
