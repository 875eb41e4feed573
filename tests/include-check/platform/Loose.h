#pragma once
// break: a file outside every room
