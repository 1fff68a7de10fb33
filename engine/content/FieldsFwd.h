#pragma once
// Light declaration for headers that only declare `static void Describe(Fields<T>& f);`.

namespace engine {
template <class T> class Fields;
}
