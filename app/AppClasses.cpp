#include "AppClasses.h"

#include "AppDelegate.h"
#include "LanguageScreensHost.h"
#include "VNTabBar.h"
#include "VNTabBarViewController.h"

#include <AppBaseClasses.h>
#include <UIStoryboard.h>

namespace vantle {

void registerAppClasses() {
    registerAppBaseClasses();
    UIStoryboard::registerClass("VNTabBarViewController",
                                [] { return std::make_shared<VNTabBarViewController>(); });
    UIStoryboard::registerViewClass("VNTabBar",
                                    [](CGRect frame) { return std::make_shared<VNTabBar>(frame); });
    UIApplication::registerDelegateClass("AppDelegate", [] { return std::make_shared<AppDelegate>(); });
    registerLanguageScreens();
}

} // namespace vantle
