// The browser build compiles stb_image itself (the desktop links Debian's compiled libstb): the
// UI's PNG pictures.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
