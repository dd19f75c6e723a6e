#pragma once
// Every target takes inputs of up to a megabyte: the hostile files worth finding (deep nesting,
// many nodes, a picture's claimed size) need room. libFuzzer's own default is 4 KB; a -max_len
// on the command line still wins.
#include <cstring>
#include <vector>

namespace fuzz {

inline void DefaultToOneMegabyteInputs(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return;
  }
  // Kept for the life of the process: libFuzzer reads the arguments after this returns.
  static std::vector<char*> args;
  static char maxLen[] = "-max_len=1048576";
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, maxLen);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

}  // namespace fuzz
