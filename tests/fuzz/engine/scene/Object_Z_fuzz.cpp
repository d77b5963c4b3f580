// Feeds arbitrary bytes to the stored-object readers: the key part of a placeable object, the key
// of any other resource and the payload of object data.

#include "engine/kernel/ByteReader.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes =
        FuzzClassManager({{"Object_Z", &Construct<Object_Z>}, {"ObjectDatas_Z", &Construct<ObjectDatas_Z>}});
    const Handle_Z objectHandle = classes.NewNamedObject(NameKeyOf("Object_Z"), 1);
    const Handle_Z dataHandle = classes.NewNamedObject(NameKeyOf("ObjectDatas_Z"), 2);
    auto* object = static_cast<Object_Z*>(classes.Resolve(objectHandle));
    auto* datas = static_cast<ObjectDatas_Z*>(classes.Resolve(dataHandle));

    ByteReader objectReader(data, size);
    if (object->ReadKey(objectReader)) {
        object->LinkHandles();
        object->Mark();
    }
    ByteReader dataReader(data, size);
    if (datas->ReadKey(dataReader))
        datas->Load(dataReader);

    classes.Delete(objectHandle, false);
    classes.Delete(dataHandle, false);
    return 0;
}
