// Shows how the owner count of a shared value follows its owners: one int made
// by std::make_shared, a second owner copied from the first and a third from
// the second, and the count printed after each change. The last owner to end
// releases the int.
#include <iostream>
#include <memory>

int main() {
    // The int and the count its owners share live in one allocation.
    const std::shared_ptr<int> pierwszy = std::make_shared<int>(42);
    std::cout << pierwszy.use_count() << '\n';
    {
        const std::shared_ptr<int> drugi = pierwszy;
        std::cout << pierwszy.use_count() << '\n';
        const std::shared_ptr<int> trzeci = drugi;
        std::cout << pierwszy.use_count() << '\n';
    }  // trzeci and drugi end here.
    std::cout << pierwszy.use_count() << '\n';
    return 0;
}
