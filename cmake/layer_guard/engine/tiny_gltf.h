// Guard: this layer may not use tinygltf. models are read by platform/render (model.h)
#error \
    "tinygltf is not for this layer: models are read by platform/render (model.h) (see the layers at the top of CMakeLists.txt)"
