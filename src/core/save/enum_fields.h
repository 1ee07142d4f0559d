#pragma once

#include "core/save/enum_info.h"
#include "platform/scenefile/field_codec.h"

/// Content names the save record's enumerations (hero, zombie and booster kinds) as the record does.
template <class E>
requires requires {
	EnumInfo<E>::values;
}
struct platform::EnumNames<E> {
	static constexpr auto& values = EnumInfo<E>::values;
};
