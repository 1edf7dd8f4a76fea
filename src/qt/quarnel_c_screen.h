#ifndef QUARNEL_C_SCREEN_H
#define QUARNEL_C_SCREEN_H
/* For hosts that use the C interface (entry/quarnel_c.h): call this once
   before quarnel_show so that Show shows the windows on screen and runs
   reports into the preview. Without it the component stays headless. */
#ifdef __cplusplus
extern "C" {
#endif

void quarnel_use_screen(void);

#ifdef __cplusplus
}
#endif
#endif
