// Guard: this layer may not use Bullet. physics goes through platform/physics/physics.h
#error \
    "Bullet is not for this layer: physics goes through platform/physics/physics.h (see the layers at the top of CMakeLists.txt)"
