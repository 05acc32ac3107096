#pragma once

#include <cctype>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

// The C library locales a test runs under: the program's users run pt_BR.UTF-8
// (decimal comma), and Qt's application object switches the process to the
// user's locale, so no text the layer makes or reads may depend on it.
inline const char* const kLocales[] = {"C", "pt_BR.UTF-8"};

// Switches the process locale for one test and puts the previous one back.
// A locale that cannot be set fails the test: skipping would hide the case
// the test exists for.
class ScopedProcessLocale {
public:
    ScopedProcessLocale() = default;
    ~ScopedProcessLocale() { Restore(); }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

    // Returns false (and records the failure) when the locale is not installed.
    bool Switch(const char* name)
    {
        if (FSaved.empty())
            FSaved = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, name))
            return true;
        ADD_FAILURE() << "the locale " << name
                      << " is not installed on this machine; run scripts/setup (it generates it)";
        return false;
    }
    void Restore()
    {
        if (!FSaved.empty())
            std::setlocale(LC_ALL, FSaved.c_str());
        FSaved.clear();
    }

private:
    std::string FSaved;
};

// A test run once per entry of kLocales.
class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(FLocale.Switch(GetParam())); }
    void TearDown() override { FLocale.Restore(); }

private:
    ScopedProcessLocale FLocale;
};

// Names the instantiations after the locale ("C", "pt_BR_UTF_8").
inline std::string LocaleName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
