/*
 * Registers with the storyboard how to make the badges page and its card by class name; the card's
 * maker passes on the frame it is given.
 */
#include "BadgesClasses.h"

#include "BadgeCollectionViewCell.h"
#include "BadgesViewController.h"

#include <UIStoryboard.h>

namespace vantle {

void registerBadgesClasses() {
    UIStoryboard::registerClass("BadgesViewController",
                                [] { return std::make_shared<BadgesViewController>(); });
    UIStoryboard::registerViewClass("BadgeCollectionViewCell", [](CGRect frame) {
        return std::make_shared<BadgeCollectionViewCell>(frame);
    });
}

} // namespace vantle
