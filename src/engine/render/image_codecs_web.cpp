// The web build and the fuzz build compile the image and glTF readers themselves (the fuzz build
// so that they are instrumented): otherwise Debian's shared libraries (libstb, libtinygltf) hold
// these implementations.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
