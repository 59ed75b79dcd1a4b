#include <cstdio>

int main() {
  std::printf("circuit guide %s\n", GUIDE_VERSION);
  return 0;
}
