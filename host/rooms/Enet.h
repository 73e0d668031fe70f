// ENet is set up once per process for every server and client in it; false when it cannot be.
#pragma once

namespace rooms {
bool enetReady();
}
