/*
 * Joins the services' finish window to a screen's Ask, which refers to the services and so must
 * not outlive them.
 */
#include "veltrane/registration/casescreen/CompletionServices.h"

#include "common/core/ui/MessageService.h"

namespace registration {

ui::Ask caseScreenAsk(QWidget* screen, const forms::RegServices& services) {
  return withFinishWindow(ui::askOver(screen),
                          [screen, &services] { return !services.confirmFinish || services.confirmFinish(screen); });
}

}  // namespace registration
