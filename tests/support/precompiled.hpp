// The headers that every GoogleTest binary includes, or most of them, compiled
// once and reused by every test binary: GoogleTest alone costs each binary
// seconds to parse. No program source belongs here; each test binary compiles
// its own program as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
