#pragma once
// A fresh home folder for each test, full access, and a known program name.

#include <AccessPolicy.h>
#include <Paths.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantle::test {

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        AccessPolicy::setLevel(AccessLevel::Full);
        Bundle::setMainIdentifier("com.example.tests");
    }
    void TearDown() override { AccessPolicy::setLevel(AccessLevel::Full); }

    TempDir home;
};

} // namespace vantle::test
