// The web build compiles the image and glTF readers itself: on the desktop Debian's shared
// libraries (libstb, libtinygltf) hold these implementations.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
