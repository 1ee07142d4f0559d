#pragma once

// The interface toolkit: canvases, rectangles, widgets, events and the system that draws and routes them.

#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_draw_list.h"
#include "platform/ui_event_list.h"
#include "platform/ui_events.h"
#include "platform/ui_font.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"
#include "platform/ui_input_field.h"
#include "platform/ui_rect.h"
#include "platform/ui_rich_text.h"
#include "platform/ui_scroll_rect.h"
#include "platform/ui_selectable.h"
#include "platform/ui_settings.h"
#include "platform/ui_sprite.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"
#include "platform/ui_text_layout.h"
#include "platform/ui_utf8.h"
