// The tests run inside one application object, as the program's code does.
#include "src/Product.h"
#include "TestLayouts.h"
#include "driver.h"
#include "system.h"
#include "test_application.h"

#include <gtest/gtest.h>

namespace {
// Not the owner: main() sets it before handing the object to the application, so kept_errors()
// must not be called earlier.
test::KeptErrors* errors;
}

test::KeptErrors& test::kept_errors()
{
    return *errors;
}

int main(int argc, char** argv)
{
    test::drive::prepare_the_backend();
    testing::InitGoogleTest(&argc, argv);
    platform::Product product = tramzel_product();
    // The test layouts have to join the product before it is moved into the application.
    for (platform::WindowLayout& layout : test_window_layouts())
        product.layouts.push_back(std::move(layout));
    auto kept = std::make_unique<test::KeptErrors>();
    errors = kept.get();
    TApplication application(std::move(product), std::move(kept));
    Application->Initialize();
    return RUN_ALL_TESTS();
}
