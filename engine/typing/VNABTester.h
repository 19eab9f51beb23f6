#pragma once
// The process-wide registry of A/B testers, keyed by test type. Nothing in
// this system registers a tester; the facade clears the registry when an
// engine goes away, so no tester outlives the engine that asked for it.

#include <map>
#include <memory>

enum VNABTestType : int {};

class VNABTester {
public:
    virtual ~VNABTester() = default;

    static std::map<VNABTestType, std::shared_ptr<VNABTester>>& registry() {
        static std::map<VNABTestType, std::shared_ptr<VNABTester>> testers;
        return testers;
    }
    static void clear() { registry().clear(); }
};
