/*
 * Passes sorting on to a blend policy and loads named parameters from a JSON object.
 */
#include "VNBBoxSortPolicy.h"

VNBBoxSortPolicy::VNBBoxSortPolicy() : fallback_(std::make_shared<VNBlendSortPolicy>()) {}

void VNBBoxSortPolicy::sort(std::vector<VNScoredWords>& candidates) {
    scoreGapStat_ = 0;
    areaStat_ = 0;
    fallback_->sort(candidates);
}

void VNBBoxSortPolicy::initBoxSortPolicy(const std::shared_ptr<VNBBoxSortPolicy>& policy,
                                         const Json::Value& settings) {
    if (!policy) return;
    VNAny params;
    // Settings that are not an object give an empty map, which still replaces the earlier
    // parameters.
    if (settings.isObject())
        for (const std::string& name : settings.getMemberNames())
            params[name] = settings[name];
    policy->initParams(params);
}
