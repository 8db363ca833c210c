// How a place sounds: sets the mixer's reverb for the scene it is in (a little room in the
// town's streets, open air on the island) and puts the dry mix back when the scene goes.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class place_acoustics : public Behaviour {
  public:
    const char* type_name() const override { return "place_acoustics"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void on_detach() override;

    float reverb_send = 0.15f;    // share of the world's sounds sent to the reverb, 0..1
    float reverb_seconds = 1.2f;  // how long the reverb rings (to -60 dB)
};

}  // namespace zd
