#pragma once
// A loose bundle of named parameters for rankers and sort policies.

#include <any>
#include <map>
#include <string>

using VNAny = std::map<std::string, std::any>;
