/*
 * Maps four class names to factories, so a storyboard that names one of them gets an object of
 * that class; registration has to precede the loading of such a storyboard.
 */
#include "AppBaseClasses.h"

#include "MyTextField.h"
#include "ResetTableViewCell.h"
#include "VNTableViewController.h"
#include "VNViewController.h"

#include <UIStoryboard.h>

namespace vantle {

void registerAppBaseClasses() {
    UIStoryboard::registerClass("VNViewController", [] { return std::make_shared<VNViewController>(); });
    UIStoryboard::registerClass("VNTableViewController",
                                [] { return std::make_shared<VNTableViewController>(); });
    UIStoryboard::registerViewClass("MyTextField",
                                    [](CGRect frame) { return std::make_shared<MyTextField>(frame); });
    UIStoryboard::registerViewClass("ResetTableViewCell", [](CGRect frame) {
        // The cell is built without a frame, so the one passed in is set afterwards.
        auto cell = std::make_shared<ResetTableViewCell>();
        cell->setFrame(frame);
        return cell;
    });
}

} // namespace vantle
