#include "PersonalizationScreens.h"

#include "PersonalizationActivityIndicatorView.h"
#include "PersonalizationTableView.h"
#include "PersonalizationTableViewController.h"

#include <UIStoryboard.h>

namespace vantle {

void registerPersonalizationClasses() {
    UIStoryboard::registerClass("PersonalizationTableViewController", [] {
        return std::make_shared<PersonalizationTableViewController>();
    });
    UIStoryboard::registerViewClass("PersonalizationTableView", [](CGRect frame) {
        return std::make_shared<PersonalizationTableView>(frame);
    });
    UIStoryboard::registerViewClass("PersonalizationActivityIndicatorView", [](CGRect frame) {
        return std::make_shared<PersonalizationActivityIndicatorView>(frame);
    });
    // The static rows are plain cells laid out in the scene.
    if (!UIStoryboard::isViewClassRegistered("UITableViewCell"))
        UIStoryboard::registerViewClass("UITableViewCell", [](CGRect frame) {
            auto cell = std::make_shared<UITableViewCell>();
            cell->setFrame(frame);
            return cell;
        });
}

} // namespace vantle
