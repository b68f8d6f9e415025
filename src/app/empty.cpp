// Keeps a library with no sources of its own valid.
namespace qor_empty_unit { int anchor = 0; }
