#include <cstdio>

int main() {
    std::puts("trafoc");
    return 0;
}
