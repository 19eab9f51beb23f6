/*
 * Fills the registries that turn a class name from a storyboard or nib into an object: view
 * controllers get a factory without arguments, views one that takes a frame. It also hands the tab
 * bar controller the factory that builds its tutorial overlay. registerSetupScreens has to run
 * before a scene or nib that names one of these classes is loaded.
 */
#include "SetupScreens.h"

#include "AppearanceViewController.h"
#include "EnableTutorialViewController.h"
#include "SettingsTutorialViewController.h"
#include "SettingsViewController.h"
#include "ThemeCollectionViewCell.h"
#include "ThemeRowTableViewCell.h"
#include "VNAnimatedImageView.h"
#include "VNTabBarViewController.h"
#include "VantleTutorialOverlayView.h"

#include <UIStoryboard.h>

namespace vantle {

void registerSetupScreens() {
    UIStoryboard::registerClass("AppearanceViewController",
                                [] { return std::make_shared<AppearanceViewController>(); });
    UIStoryboard::registerClass("SettingsViewController",
                                [] { return std::make_shared<SettingsViewController>(); });
    UIStoryboard::registerClass("SettingsTutorialViewController",
                                [] { return std::make_shared<SettingsTutorialViewController>(); });
    UIStoryboard::registerClass("EnableTutorialViewController",
                                [] { return std::make_shared<EnableTutorialViewController>(); });
    // Makes a bare cell only: connecting the outlets and adding the tap is the work of
    // ThemeCollectionViewCell::fromNib.
    UIStoryboard::registerViewClass("ThemeCollectionViewCell", [](CGRect frame) {
        return std::make_shared<ThemeCollectionViewCell>(frame);
    });
    UIStoryboard::registerViewClass("ThemeRowTableViewCell", [](CGRect frame) {
        // This constructor takes a reuse identifier and no frame, so the frame is set afterwards.
        auto cell = std::make_shared<ThemeRowTableViewCell>();
        cell->setFrame(frame);
        return cell;
    });
    UIStoryboard::registerViewClass("VNAnimatedImageView",
                                    [](CGRect frame) { return std::make_shared<VNAnimatedImageView>(frame); });
    VNTabBarViewController::setOverlayViewFactory(
        [](CGRect frame) { return std::make_shared<VantleTutorialOverlayView>(frame); });
}

} // namespace vantle
