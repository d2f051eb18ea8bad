#include "volbuild/stored_form.h"

namespace volbuild {

StoredForm stored_form(const Settings& settings, const Resource& resource) {
    (void)settings;
    return StoredForm{false, resource.bytes};
}

}  // namespace volbuild
