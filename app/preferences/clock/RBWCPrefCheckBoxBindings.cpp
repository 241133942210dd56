/*
 * Makes and drops the two-way bindings of a list of check boxes; both calls should be given the
 * same boxes.
 */
#include "app/preferences/clock/RBWCPrefCheckBoxBindings.h"

#include "platform/core/QXBinding.h"

#include <QCheckBox>

void bindCheckBoxes(const QList<RBWCPrefCheckBoxBinding>& boxes, QObject* model)
{
    for (const RBWCPrefCheckBoxBinding& binding : boxes) {
        qxbindToObjectWithKeyPath(
            binding.box, QStringLiteral("checked"), model, QString::fromLatin1(binding.value));
        // The test is on the pointer: a null name leaves the box's enabled state unbound.
        if (binding.enabled)
            qxbindToObjectWithKeyPath(
                binding.box, QStringLiteral("enabled"), model, QString::fromLatin1(binding.enabled));
    }
}

void unbindCheckBoxes(const QList<RBWCPrefCheckBoxBinding>& boxes)
{
    for (const RBWCPrefCheckBoxBinding& binding : boxes) {
        qxunbindToObjectWithKeyPath(binding.box, QStringLiteral("checked"));
        qxunbindToObjectWithKeyPath(binding.box, QStringLiteral("enabled"));
    }
}
