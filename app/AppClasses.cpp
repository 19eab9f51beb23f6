#include "AppClasses.h"

#include "AppDelegate.h"
#include "InformationScreens.h"
#include "PersonalizationScript.h"
#include "SetupScreens.h"
#include "LanguageScreensHost.h"
#include "VNTabBar.h"
#include "VNTabBarViewController.h"
#include "VantleAppHost.h"

#include <AppBaseClasses.h>
#include <BadgesClasses.h>
#include <BadgesViewController.h>
#include <PersonalizationScreens.h>
#include <UIStoryboard.h>

namespace vantle {

namespace {

// The badges page as a script's state line shows it: the cards, the earned
// ones by title, and whether the full-access overlay covers them.
Value badgesPageState() {
    // The host finds the container from the application alone.
    VNTabBarViewController* tabs = VantleAppHost().tabBarController();
    auto page = tabs ? std::dynamic_pointer_cast<BadgesViewController>(tabs->badgesViewController())
                     : nullptr;
    if (!page) return Value();
    Array earned;
    for (const auto& badge : page->badges())
        if (badge->isRedeemed)
            earned.push_back(Value(badge->title.value_or(badge->badgeIdentifier)));
    const auto& overlay = page->overlayView();
    return Dictionary{{"shown", Value(static_cast<std::int64_t>(page->badges().size()))},
                      {"earned", Value(std::move(earned))},
                      {"overlay", Value(overlay && !overlay->isHidden())}};
}

} // namespace

void registerAppClasses() {
    registerAppBaseClasses();
    UIStoryboard::registerClass("VNTabBarViewController",
                                [] { return std::make_shared<VNTabBarViewController>(); });
    UIStoryboard::registerViewClass("VNTabBar",
                                    [](CGRect frame) { return std::make_shared<VNTabBar>(frame); });
    UIApplication::registerDelegateClass("AppDelegate", [] { return std::make_shared<AppDelegate>(); });
    registerBadgesClasses();
    BadgesViewController::setSelectedIndexReader([](const UIViewController& container) {
        const auto* tabs = dynamic_cast<const VNTabBarViewController*>(&container);
        return tabs ? std::optional<std::size_t>(tabs->selectedIndex()) : std::nullopt;
    });
    static const bool badgesState = [] {
        VantleAppHost::addStateField("badges", badgesPageState);
        return true;
    }();
    (void)badgesState;
    registerInformationScreens();
    registerPersonalizationClasses();
    registerPersonalizationScript();
    registerSetupScreens();
    registerLanguageScreens();
}

} // namespace vantle
